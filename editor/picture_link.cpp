/*
 * Runs a picture program as a child process and exchanges lines of text with it over standard
 * input and output. Incoming lines pass from ReadLines to HandleLine, which turns them into the
 * flags linked_, answered_ and received_. RunCommand sends a numbered command and waits on those
 * flags and the timer. Start only launches the process; the link begins with the program's
 * INITIATE and lasts until TERMINATE, the end of the process or a command that times out.
 */
#include "editor/picture_link.h"

#include "console/console_host.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "interpreter/values/words.h"

#include <QRandomGenerator>

namespace kestrando {

namespace {

constexpr int kTopicLength = 9;
constexpr int kServiceLimit = 12;
const QString kService = QStringLiteral("MIRAV");

}  // namespace

TPictureLink::TPictureLink(const QString& program, const QString& pictureFile, std::string topic, int answerMs)
    : program_(program), pictureFile_(pictureFile), topic_(std::move(topic)), answerMs_(answerMs)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { expired_ = true; });
    connect(&process_, &QProcess::readyReadStandardOutput, this, &TPictureLink::ReadLines);
    connect(&process_, &QProcess::finished, this, [this] { EndLink(); });
}

TPictureLink::~TPictureLink()
{
    // Disconnected first, since killing the process emits finished, which would otherwise run
    // EndLink and perhaps Ended during destruction.
    process_.disconnect(this);
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

std::string TPictureLink::RandomTopic()
{
    std::string topic;
    // bounded(26) yields 0 to 25, so the letters run from A to Z. The program gets the topic as
    // its second argument and must repeat it in INITIATE.
    for (int i = 0; i < kTopicLength; ++i)
        topic += static_cast<char>('A' + QRandomGenerator::global()->bounded(26));
    return topic;
}

bool TPictureLink::Start()
{
    process_.setProgram(program_);
    process_.setArguments({pictureFile_, QString::fromStdString(topic_)});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    return process_.waitForStarted();
}

void TPictureLink::Send(const QString& line)
{
    if (process_.state() == QProcess::Running)
        process_.write((line + QLatin1Char('\n')).toUtf8());
}

void TPictureLink::ReadLines()
{
    // One signal can bring several lines or part of one; an incomplete line stays buffered until
    // its end arrives.
    while (process_.canReadLine())
        HandleLine(QString::fromUtf8(process_.readLine()).trimmed());
}

void TPictureLink::HandleLine(const QString& line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    const QString& verb = words.front();
    if (verb == QLatin1String("INITIATE")) {
        // A second INITIATE on a live link is ignored. With topic ABCDEFGHI, "INITIATE mirav
        // abcdefghi" links, as case does not matter.
        if (linked_ || words.size() != 3)
            return;
        const QString service = words[1].left(kServiceLimit);
        if (service.compare(kService, Qt::CaseInsensitive) == 0 &&
            words[2].compare(QString::fromStdString(topic_), Qt::CaseInsensitive) == 0) {
            linked_ = true;
            Send(QStringLiteral("ACK INITIATE"));
        }
    } else if (verb == QLatin1String("ACK") && linked_ && waiting_ && words.size() == 2) {
        if (words[1] == QLatin1String("BUSY")) {
            // Busy restarts the full time limit: with answerMs_ 5000, a BUSY after 4 seconds moves
            // the deadline to 9 seconds.
            timer_.start(answerMs_);
            Send(QStringLiteral("EXECUTE %1").arg(RetryCommand));
        } else if (words[1] != QLatin1String("POSITIVE")) {
            // POSITIVE leaves RunCommand waiting; other words end the wait with the link intact.
            answered_ = true;
        }
    } else if (verb == QLatin1String("POKE") && linked_) {
        const QString item = words.size() > 1 ? words[1] : QString();
        const bool saved = words.size() == 2 && item == QString::number(SavedPictureItem);
        if (saved)
            received_ = true;
        Send(QStringLiteral("ACK %1 %2").arg(saved ? QStringLiteral("8000") : QStringLiteral("0"), item));
    } else if (verb == QLatin1String("TERMINATE") && linked_) {
        Send(QStringLiteral("TERMINATE"));
        EndLink();
    }
}

void TPictureLink::EndLink()
{
    if (!linked_)
        return;
    // Cleared before Ended is called, so the process finishing after a TERMINATE does not report
    // the end twice. During a command Ended is not called, because RunCommand returns the loss
    // itself.
    linked_ = false;
    if (!waiting_ && Ended)
        Ended();
}

// Returns true when the link is gone, by termination or timeout, and false when the program
// answered and remains linked.
bool TPictureLink::RunCommand(int command)
{
    // Reset before sending, so that an earlier command's answer or timeout cannot end this wait.
    answered_ = false;
    expired_ = false;
    waiting_ = true;
    Send(QStringLiteral("EXECUTE %1").arg(command));
    timer_.start(answerMs_);
    while (!expired_ && linked_ && !answered_)
        HostWaitMessages();
    timer_.stop();
    waiting_ = false;
    if (linked_ && !answered_) {
        // An error already pending is kept rather than replaced by the timeout.
        if (ErrorCode == 0) {
            ErrorCode = PictureProgramSilent;
            ErrorDatum = MakeWord(topic_);
        }
        linked_ = false;
    }
    return !linked_;
}

}  // namespace kestrando
