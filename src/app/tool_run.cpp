/*
 * Runs one helper program at a time in a fixed folder and reports on it through signals. Its error
 * output is read while it runs, for progress and messages; its standard output is handed over
 * whole at the end.
 */
#include "tool_run.h"

#include <QFileInfo>

namespace sv {

ToolRun::ToolRun(QString folder, QObject* parent) : QObject(parent), folder_(std::move(folder)) {
    process_.setWorkingDirectory(folder_);
    connect(&process_, &QProcess::readyReadStandardError, this, &ToolRun::readErrorLines);
    connect(&process_, &QProcess::finished, this, &ToolRun::end);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only this error is reported here: QProcess sends no finished signal after a failed
        // start, but does after a crash, which end() then reports.
        if (error == QProcess::FailedToStart)
            emit finished(false, {}, tr("%1 could not be started.").arg(programName_));
    });
}

ToolRun::~ToolRun() {
    if (!running()) return;
    // Disconnected first, since waitForFinished would otherwise call end() on an object being
    // destroyed.
    process_.disconnect(this);
    process_.kill();
    process_.waitForFinished(5000);
}

void ToolRun::start(const ToolStep& step) {
    programName_ = QFileInfo(step.program).fileName();
    errorLine_.clear();
    lastMessage_.clear();
    cancelled_ = false;
    if (!QFileInfo(step.program).isExecutable()) {
        // Reported once the caller is back in the event loop, like every other ending.
        QMetaObject::invokeMethod(
            this,
            [this, program = step.program] {
                emit finished(false, {}, tr("%1 was not found.").arg(program));
            },
            Qt::QueuedConnection);
        return;
    }
    process_.start(step.program, step.arguments);
}

void ToolRun::cancel() {
    if (!running()) return;
    // Set before the program stops, so that end() can tell a cancel from a crash.
    cancelled_ = true;
    process_.terminate();
}

void ToolRun::readErrorLines() {
    // Output comes in pieces that may split a line: "progress 3" stays here until " 10" and its
    // line break arrive, then gives progress(3, 10). A line of another form, such as "progress 3
    // of 10", becomes the last message.
    errorLine_ += process_.readAllStandardError();
    qsizetype end;
    while ((end = errorLine_.indexOf('\n')) >= 0) {
        const QString line = QString::fromLocal8Bit(errorLine_.left(end)).trimmed();
        errorLine_.remove(0, end + 1);
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        bool doneOk = false;
        bool totalOk = false;
        if (words.size() == 3 && words[0] == QLatin1String("progress")) {
            const qint64 done = words[1].toLongLong(&doneOk);
            const qint64 total = words[2].toLongLong(&totalOk);
            if (doneOk && totalOk) {
                emit progress(done, total);
                continue;
            }
        }
        if (!line.isEmpty()) lastMessage_ = line;
    }
}

void ToolRun::end(int exitCode, QProcess::ExitStatus status) {
    readErrorLines();
    // A last line without a line break is still in the buffer and replaces any earlier message.
    if (!errorLine_.trimmed().isEmpty())
        lastMessage_ = QString::fromLocal8Bit(errorLine_).trimmed();
    const QString output = QString::fromLocal8Bit(process_.readAllStandardOutput());
    // Tested first, as a terminated program may also count as crashed; the empty message marks a
    // cancel.
    if (cancelled_) {
        emit finished(false, output, {});
    } else if (status != QProcess::NormalExit) {
        emit finished(false, output, tr("%1 stopped unexpectedly.").arg(programName_));
    } else if (exitCode != 0) {
        emit finished(false, output,
                      lastMessage_.isEmpty() ? tr("%1 failed.").arg(programName_) : lastMessage_);
    } else {
        emit finished(true, output, {});
    }
}

} // namespace sv
