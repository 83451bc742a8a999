#pragma once

// The conversation with the external picture program that edits a variable holding an
// image. The program is started with the picture file and a topic; over its standard output
// it asks "INITIATE MIRAV topic" and answers commands with "ACK POSITIVE", "ACK BUSY" or
// "ACK NEGATIVE", reports a saved picture with "POKE 17185" and ends with "TERMINATE".
// Commands go to its standard input as "EXECUTE n": 1 exit, 2 close, 3 accept, 4 retry.

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>

namespace kestrando {

class TPictureLink : public QObject {
    Q_OBJECT
public:
    static constexpr int AnswerMs = 10000;
    static constexpr int SavedPictureItem = 17185;
    enum : int { ExitCommand = 1, CloseCommand = 2, AcceptCommand = 3, RetryCommand = 4 };

    TPictureLink(const QString& program, const QString& pictureFile, std::string topic, int answerMs = AnswerMs);
    ~TPictureLink() override;

    // False when the program cannot be started.
    bool Start();
    // Sends the command and waits, pumping, until the program ends the conversation, refuses or
    // stays silent for the answer time (then error 1029 is left for the caller and the link is
    // dropped). True when the link has ended.
    bool RunCommand(int command);

    bool Linked() const { return linked_; }
    // The program reported that it saved the picture.
    bool Received() const { return received_; }
    const std::string& Topic() const { return topic_; }
    // The conversation ended while no command waited (the program finished on its own).
    std::function<void()> Ended;

    // Nine random capital letters.
    static std::string RandomTopic();

private:
    void ReadLines();
    void HandleLine(const QString& line);
    void Send(const QString& line);
    void EndLink();

    QProcess process_;
    QTimer timer_;
    QString program_;
    QString pictureFile_;
    std::string topic_;
    int answerMs_;
    bool linked_ = false;
    bool waiting_ = false;
    bool answered_ = false;
    bool expired_ = false;
    bool received_ = false;
};

}  // namespace kestrando
