/*
 * Runs the picture link against a small shell script that plays the picture program over standard
 * input and output. The script announces a topic, waits for the acknowledgement and then answers
 * command lines with the branches a case supplies. A case starts the link, pumps events until it
 * is linked, sends a command and checks the return value, the link state and the global error
 * code.
 */
#include "editor/picture_link.h"
#include "interpreter/base/error_codes.h"
#include "interpreter/base/error_state.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/test_application.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>

namespace kestrando {

namespace {

// A stand-in for the picture program: it links, then answers the commands as the case says.
QString FakeChild(const QTemporaryDir& dir, const char* answers, const char* topic = "$2")
{
    // The answers are branches of a shell case statement, so they must end in two semicolons. The
    // link starts the script with the picture path as first argument and the topic as second,
    // which the default topic "$2" echoes back.
    const QString path = dir.filePath(QStringLiteral("child.sh"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("#!/bin/sh\necho \"INITIATE MIRAV ") + topic +
               "\"\nread ack\n[ \"$ack\" = \"ACK INITIATE\" ] || exit 3\n"
               "while read line; do\n  case \"$line\" in\n" +
               answers + "\n  esac\ndone\n");
    file.close();
    // The script is started as a program of its own, so it needs the execute permission.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

class PictureLinkTest : public ::testing::Test {
public:
    void SetUp() override
    {
        test_support::EnsureTestApplication();
        ASSERT_TRUE(editor_test::EnsureInterpreter());
        ErrorCode = 0;
    }
    void TearDown() override { ErrorCode = 0; }

    // Pumps until the program has linked; the bound only guards a program that never links.
    static void WaitForLink(TPictureLink& link)
    {
        for (const QDeadlineTimer bound(std::chrono::minutes(1)); !link.Linked() && !bound.hasExpired();) {
            QThread::msleep(10);
            QCoreApplication::processEvents();
        }
    }

    // A new directory for each case, removed with the fixture, so that scripts and pictures of
    // different cases never meet.
    QTemporaryDir dir;
};

TEST_F(PictureLinkTest, APokeReportsTheSavedPictureAndTerminateEndsTheCommand)
{
    // The script writes the replies to its two pokes into the picture file, where the case can
    // read them: format 17185 is taken with 8000, format 99 is refused with 0.
    const QString program = FakeChild(dir, "\"EXECUTE 3\") echo \"POKE 17185\"; read reply; echo \"$reply\" > \"$1\";"
                                           " echo \"POKE 99\"; read other; echo \"$other\" >> \"$1\";"
                                           " echo \"ACK POSITIVE\"; echo TERMINATE; read bye; exit 0;;");
    const QString picture = dir.filePath(QStringLiteral("picture.lgw"));
    TPictureLink link(program, picture, "ABCDEFGHI");
    ASSERT_TRUE(link.Start());
    WaitForLink(link);
    ASSERT_TRUE(link.Linked());
    // True goes with a link that has ended, here by TERMINATE. A refused command gives false and
    // keeps the link.
    EXPECT_TRUE(link.RunCommand(TPictureLink::AcceptCommand));
    EXPECT_TRUE(link.Received());
    EXPECT_FALSE(link.Linked());
    EXPECT_EQ(ErrorCode, 0);
    QFile replies(picture);
    ASSERT_TRUE(replies.open(QIODevice::ReadOnly));
    EXPECT_EQ(replies.readAll(), QByteArray("ACK 8000 17185\nACK 0 99\n"));
}

TEST_F(PictureLinkTest, ABusyProgramIsAskedAgain)
{
    // EXECUTE 2 is answered with BUSY however often it comes. A link that merely repeated it would
    // never finish; the script ends only at EXECUTE 4.
    const QString program = FakeChild(dir, "\"EXECUTE 2\") echo \"ACK BUSY\";;\n"
                                           "\"EXECUTE 4\") echo \"ACK POSITIVE\"; echo TERMINATE; read bye; exit 0;;");
    TPictureLink link(program, dir.filePath(QStringLiteral("p.lgw")), "TOPICTOPI");
    ASSERT_TRUE(link.Start());
    WaitForLink(link);
    EXPECT_TRUE(link.RunCommand(TPictureLink::CloseCommand));
    EXPECT_FALSE(link.Received());
}

TEST_F(PictureLinkTest, ARefusedCommandKeepsTheLink)
{
    const QString program = FakeChild(dir, "*) echo \"ACK NEGATIVE\";;");
    TPictureLink link(program, dir.filePath(QStringLiteral("p.lgw")), "TOPICTOPI");
    ASSERT_TRUE(link.Start());
    WaitForLink(link);
    EXPECT_FALSE(link.RunCommand(TPictureLink::CloseCommand));
    EXPECT_TRUE(link.Linked());
    // A refusal is a proper answer, so it leaves no error behind.
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(PictureLinkTest, ASilentProgramIsDroppedWithError1029)
{
    // The script swallows commands without a word, so RunCommand must come back by itself, having
    // dropped the link and set the error.
    const QString program = FakeChild(dir, "*) ;;");
    TPictureLink link(program, dir.filePath(QStringLiteral("p.lgw")), "TOPICTOPI", 50);
    ASSERT_TRUE(link.Start());
    WaitForLink(link);
    EXPECT_TRUE(link.RunCommand(TPictureLink::ExitCommand));
    EXPECT_FALSE(link.Linked());
    EXPECT_EQ(ErrorCode, PictureProgramSilent);
}

TEST_F(PictureLinkTest, AnotherTopicIsNotLinkedAndAMissingProgramDoesNotStart)
{
    const QString program = FakeChild(dir, "*) ;;", "GUESSED");
    TPictureLink link(program, dir.filePath(QStringLiteral("p.lgw")), "TOPICTOPI");
    ASSERT_TRUE(link.Start());
    // A fixed wait of about 200 milliseconds. WaitForLink would use up its whole minute here,
    // because the link must not come about.
    for (int i = 0; i < 20; ++i) {
        QThread::msleep(10);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(link.Linked());
    TPictureLink missing(dir.filePath(QStringLiteral("none")), QString(), "TOPICTOPI");
    EXPECT_FALSE(missing.Start());
}

TEST(PictureLinkTopic, NineCapitals)
{
    const std::string topic = TPictureLink::RandomTopic();
    ASSERT_EQ(topic.size(), 9u);
    for (const char ch : topic)
        EXPECT_TRUE(ch >= 'A' && ch <= 'Z');
}

}  // namespace

}  // namespace kestrando
