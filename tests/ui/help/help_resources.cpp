/*
 * Reads the compiled-in help for the tests that check it. helpTopics() supplies each topic's HTML,
 * attributeValues() picks the references out of it, and resourceOf() turns a reference into a path
 * that can be compared with a topic's own.
 */
#include "help_resources.h"

#include "app/help_viewer.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace sv::testing {

QList<HelpTopic> helpTopics() {
    // The viewer registers the resources of the help it shows.
    HelpViewer::topicHtml(40);
    QList<HelpTopic> topics;
    QDirIterator files(QStringLiteral(":/help"), {QStringLiteral("*.html")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            topics.append({path, QString::fromUtf8(file.readAll())});
    }
    // The iterator promises no order; sorting gives the tests the same sequence on each run.
    std::sort(topics.begin(), topics.end(),
              [](const HelpTopic& a, const HelpTopic& b) { return a.path < b.path; });
    return topics;
}

QStringList attributeValues(const QString& html, const QString& attribute) {
    const QRegularExpression pattern(QStringLiteral("\\b%1\\s*=\\s*\"([^\"]*)\"").arg(attribute),
                                     QRegularExpression::CaseInsensitiveOption);
    QStringList values;
    for (auto match = pattern.globalMatch(html); match.hasNext();)
        values.append(match.next().captured(1));
    return values;
}

QString resourceOf(const QString& topicPath, const QString& reference) {
    // Put before ":/help/a.html", "qrc" makes a full URL, so "images/b.png" resolves to
    // "qrc:/help/images/b.png" and comes back as ":/help/images/b.png".
    const QUrl base(QStringLiteral("qrc") + topicPath);
    const QUrl target = base.resolved(QUrl(reference));
    if (target.scheme() != QLatin1String("qrc") ||
        !target.path().startsWith(QLatin1String("/help/")))
        return {};
    return QStringLiteral(":") + target.path();
}

} // namespace sv::testing
