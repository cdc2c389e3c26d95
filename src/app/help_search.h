#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace sv {

// A topic of the help that holds every word of a search.
struct HelpSearchHit {
    QUrl url;        // qrc:/help/NAME.html
    QString title;   // the topic's <title>
    QString excerpt; // plain text around the first word's first occurrence
    int score = 0;   // occurrences of the words, a title's counting ten times
};

// Returns the topics of the help (the HTML files under :/help, the contents and the index
// left out) that hold every word of the query, case ignored, best first; none for a query
// without words.
QList<HelpSearchHit> searchHelp(const QString& query);

// The plain text and the <title> of a topic's HTML.
QString topicPlainText(const QString& html);
QString topicTitle(const QString& html);

} // namespace sv
