#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace sv::testing {

// The help as the program has it compiled in: every topic under :/help, read as UTF-8.
struct HelpTopic {
    QString path; // ":/help/NAME.html"
    QString html;
};
QList<HelpTopic> helpTopics();

// The values of one attribute (href, src, name, id) in the order the HTML gives them.
QStringList attributeValues(const QString& html, const QString& attribute);

// The resource a link or picture of a topic points to, "" for one outside the help's
// resources (another scheme, or a path outside :/help).
QString resourceOf(const QString& topicPath, const QString& reference);

} // namespace sv::testing
