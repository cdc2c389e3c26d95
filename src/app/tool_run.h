#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace sv {

// One run of a companion program in the Stockvane folder, and what a dialog says meanwhile.
struct ToolStep {
    QString program;
    QStringList arguments;
    QString status;
};

// Runs one companion program in the background (no shell: the arguments are passed as they
// are), reports the lines "progress DONE TOTAL" it writes on its error output, and ends
// with its standard output or the one-line message of a refusal.
class ToolRun final : public QObject {
    Q_OBJECT
  public:
    ToolRun(QString folder, QObject* parent = nullptr);
    ~ToolRun() override;

    void start(const ToolStep& step);
    // Stops the running program; `finished` then reports a cancel.
    void cancel();
    bool running() const { return process_.state() != QProcess::NotRunning; }

  signals:
    void progress(qint64 done, qint64 total);
    // ok: the program ended with status 0; output: its standard output; problem: else
    // why it failed (empty when cancelled).
    void finished(bool ok, const QString& output, const QString& problem);

  private:
    void readErrorLines();
    void end(int exitCode, QProcess::ExitStatus status);

    QString folder_;
    QProcess process_;
    QString programName_;
    QByteArray errorLine_; // the part of a line not yet complete
    QString lastMessage_;  // the last line that was not a progress line
    bool cancelled_ = false;
};

} // namespace sv
