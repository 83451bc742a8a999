/*
 * Runs one program session in a folder and turns what it leaves there into a TSessionResult.
 * RunSession writes the typed lines and extra files, points the program at them through
 * environment variables, waits for it to end and then reads the transcript and sound log back.
 * Lines and ContainsInOrder let tests compare that text by whole lines. The output must be read
 * before RunSession returns, since a temporary folder is deleted with it.
 */
#include "e2e_harness.h"

#include <csignal>
#include <filesystem>

#include <sys/types.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace kestrando {

namespace {

constexpr int AbortGraceMs = 10000;

}  // namespace

// A final line end adds no empty line, while blank lines inside are kept. Text after the last line
// end still counts as a line, and an empty transcript gives no lines.
std::vector<std::string> TSessionResult::Lines() const
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= Transcript.size()) {
        const size_t end = Transcript.find('\n', start);
        if (end == std::string::npos) {
            if (start < Transcript.size())
                lines.push_back(Transcript.substr(start));
            break;
        }
        lines.push_back(Transcript.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TSessionResult RunSession(const std::vector<std::string>& typed, const TSessionOptions& options)
{
    QTemporaryDir temporary;
    const QDir home(options.Home.empty() ? temporary.path() : QString::fromStdString(options.Home));
    const QString script = home.filePath("script.txt");
    const QString transcript = home.filePath("transcript.txt");
    {
        // The block closes the file, and so flushes it, before the program starts.
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        for (const std::string& line : typed) {
            file.write(line.data(), qint64(line.size()));
            file.write("\n");
        }
    }
    for (const auto& [name, content] : options.Files) {
        QFile file(home.filePath(QString::fromStdString(name)));
        // Names may hold folders, as in work/Deep/f.txt, and open does not create them.
        QDir().mkpath(QFileInfo(file).absolutePath());
        file.open(QIODevice::WriteOnly);
        file.write(content.data(), qint64(content.size()));
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KESTRANDO_HOME", home.path());
    env.insert("KESTRANDO_SCRIPT", script);
    env.insert("KESTRANDO_TRANSCRIPT", transcript);
    QDir().mkpath(home.filePath("runtime"));
    // A runtime folder has to be open to its owner alone, or Qt warns about it.
    QFile::setPermissions(home.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    if (options.AnswerDialogs)
        env.insert("KESTRANDO_DIALOGS", "auto");
    // A session never reaches the machine's sound server, and its synthesizer plays the font that
    // scripts/setup installs, whatever the machine's default font is.
    const QString soundLog = home.filePath("sound.log");
    env.insert("KESTRANDO_SOUND", options.RecordSound ? soundLog : QString("none"));
    env.insert("KESTRANDO_SOUNDFONT", "/usr/share/sounds/sf2/TimGM6mb.sf2");
    // Appended, because a later ASan option overrides an earlier one.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":handle_abort=1");
    // Set last, so that a test can override the values above.
    for (const auto& [key, value] : options.Environment)
        env.insert(QString::fromStdString(key), QString::fromStdString(value));

    QProcess process;
    // The program's own diagnostics (sanitizer reports) show with a failing test's output.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.path());
    QStringList arguments;
    for (const std::string& a : options.Arguments)
        arguments << QString::fromStdString(a);
    QString program = KESTRANDO_BINARY;
    if (!options.Modules.empty()) {
        program = home.filePath("kestrando");
        std::error_code error;
        // A hard link puts the program into the session's folder without copying it and, unlike a
        // symbolic link, has no target that leads back to the build folder. It fails across file
        // systems, and then a copy is made.
        std::filesystem::create_hard_link(KESTRANDO_BINARY, program.toStdString(), error);
        if (error)
            QFile::copy(KESTRANDO_BINARY, program);
        for (const std::string& module : options.Modules)
            QFile::copy(QString(KESTRANDO_MODULES) + "/" + QString::fromStdString(module),
                        home.filePath(QString::fromStdString(module)));
    }
    process.start(program, arguments);

    // ExitCode keeps its -1 after a timeout or a crash, so a test that expects 0 catches both.
    TSessionResult result;
    if (!process.waitForFinished(options.TimeoutMs)) {
        result.TimedOut = true;
        // Abort first: a sanitizer build then prints where the program hung (handle_abort above).
        ::kill(pid_t(process.processId()), SIGABRT);
        if (!process.waitForFinished(AbortGraceMs))
            process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        result.ExitCode = process.exitCode();
    }
    QFile file(transcript);
    // Without a transcript file the text stays empty; after a timeout, what was written so far is
    // still returned.
    if (file.open(QIODevice::ReadOnly))
        result.Transcript = file.readAll().toStdString();
    QFile log(soundLog);
    if (options.RecordSound && log.open(QIODevice::ReadOnly)) {
        // Borrowed for its line splitting.
        TSessionResult events;
        events.Transcript = log.readAll().toStdString();
        result.SoundLog = events.Lines();
        QFile pcm(soundLog + ".wav");
        if (pcm.open(QIODevice::ReadOnly))
            result.SoundPcm = pcm.readAll().toStdString();
    }
    return result;
}

// Takes the earliest match for an expected line and goes on behind it, so a line expected twice
// must occur twice: a, b, a contains a, a, but a, b does not.
bool ContainsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    auto at = lines.begin();
    for (const std::string& want : expected) {
        at = std::find(at, lines.end(), want);
        if (at == lines.end())
            return false;
        ++at;
    }
    return true;
}

}  // namespace kestrando
