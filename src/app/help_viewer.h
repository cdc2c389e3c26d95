#pragma once

#include <QDialog>

class QTextBrowser;

namespace sv {

// The program's own help: HTML topics compiled in as resources, one file per topic number.
// Full topics open in this window; pop-up topics show in a small tip window.
class HelpViewer final : public QDialog {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    void showContents();
    void showTopic(int topic);
    // Shows the topic's text in a small tip window at the global position.
    static void showPopupTopic(int topic, const QPoint& globalPosition, QWidget* over);

    // Returns the resource URL of the topic, falling back to the window's topic when a
    // control's number has no page of its own.
    static QUrl topicUrl(int topic);
    static QString topicHtml(int topic);

private:
    QTextBrowser* browser_;
};

} // namespace sv
