#pragma once

#include <QTextBrowser>

namespace sv {

// The page pane of the help window: the topics of the help resources, styled by help.css,
// and search pages made on request (searchUrl).
class HelpBrowser final : public QTextBrowser {
    Q_OBJECT
  public:
    explicit HelpBrowser(QWidget* parent = nullptr);

    // Returns the address of the page listing the topics that hold the query's words.
    static QUrl searchUrl(const QString& query);
    // Returns the resource address of a help page given by its file name ("task-update.html").
    static QUrl pageUrl(const QString& fileName);

    // Returns the HTML page that lists the topics holding the query's words, with links.
    static QString searchPage(const QString& query);

    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace sv
