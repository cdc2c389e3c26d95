// The help as compiled in: every link and picture of every topic resolves, every file of the
// help folder is in the resources, and every topic can be reached from the contents.
#include "help_resources.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <gtest/gtest.h>

namespace sv::testing {
namespace {

// The part after the last slash: ":/help/contents.html" gives "contents.html". Used only to keep
// failure messages short.
QString fileNameOf(const QString& path) {
    return path.section(QLatin1Char('/'), -1);
}

// A place in a topic can be marked by either attribute. The match is exact, including upper and
// lower case.
bool holdsAnchor(const QString& html, const QString& anchor) {
    return attributeValues(html, QStringLiteral("name")).contains(anchor) ||
           attributeValues(html, QStringLiteral("id")).contains(anchor);
}

// Empty for a path that is no topic, so callers then find no anchors and no links in it.
QString htmlOf(const QList<HelpTopic>& topics, const QString& path) {
    for (const HelpTopic& topic : topics)
        if (topic.path == path) return topic.html;
    return {};
}

TEST(HelpPages, EveryLinkOpensAnExistingTopicAtAnExistingPlace) {
    const QList<HelpTopic> topics = helpTopics();
    // Without this floor, an empty list would let the loops below pass with nothing checked.
    ASSERT_GT(topics.size(), 30);
    for (const HelpTopic& topic : topics) {
        for (const QString& href : attributeValues(topic.html, QStringLiteral("href"))) {
            const QString where = fileNameOf(topic.path) + " -> " + href;
            const QString target = resourceOf(topic.path, href);
            ASSERT_FALSE(target.isEmpty()) << where.toStdString() << ": outside the help";
            EXPECT_TRUE(target.endsWith(QLatin1String(".html")) && QFile::exists(target))
                << where.toStdString() << ": no such topic";
            // Taken from the link as written, because resourceOf() returns the path without its
            // fragment. A link such as "#place" resolves to the topic itself.
            const QString anchor = QUrl(href).fragment();
            // A missing topic has already been reported above; looking for its anchor would only
            // add a second failure.
            if (!anchor.isEmpty() && QFile::exists(target)) {
                EXPECT_TRUE(holdsAnchor(htmlOf(topics, target), anchor))
                    << where.toStdString() << ": no such place in the topic";
            }
        }
    }
}

TEST(HelpPages, EveryPictureExistsIsSmallAndIsShownByATopic) {
    constexpr qint64 LargestPicture = 150 * 1024;
    QSet<QString> shown;
    for (const HelpTopic& topic : helpTopics()) {
        for (const QString& src : attributeValues(topic.html, QStringLiteral("src"))) {
            const QString where = fileNameOf(topic.path) + " -> " + src;
            const QString picture = resourceOf(topic.path, src);
            ASSERT_FALSE(picture.isEmpty()) << where.toStdString() << ": outside the help";
            // A null image covers both a missing file and one that Qt cannot decode.
            EXPECT_FALSE(QImage(picture).isNull())
                << where.toStdString() << ": missing or unreadable";
            EXPECT_LE(QFile(picture).size(), LargestPicture) << where.toStdString();
            shown.insert(picture);
        }
    }
    // The other direction: starting from the pictures finds those that no topic uses. Both sides
    // hold paths of the form ":/help/images/NAME", so they compare directly.
    QDirIterator pictures(QStringLiteral(":/help/images"), QDir::Files);
    while (pictures.hasNext()) {
        const QString picture = pictures.next();
        EXPECT_TRUE(shown.contains(picture)) << picture.toStdString() << " is shown by no topic";
    }
}

TEST(HelpPages, EveryFileOfTheHelpFolderIsCompiledIn) {
    const QString folder = QStringLiteral(SV_HELP_SOURCE);
    QDirIterator files(folder,
                       {QStringLiteral("*.html"), QStringLiteral("*.png"), QStringLiteral("*.css")},
                       QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        const QString file = files.next();
        // Swaps the source folder for the resource root: with the folder "/src/help",
        // "/src/help/images/a.png" becomes ":/help/images/a.png". The slash comes from the file's
        // path, so the folder must be given without one at its end.
        const QString resource = QStringLiteral(":/help") + file.mid(folder.size());
        EXPECT_TRUE(QFile::exists(resource)) << file.toStdString() << " is missing from help.qrc";
        ++count;
    }
    // A wrong or empty source folder would otherwise pass, since the loop would never run.
    EXPECT_GT(count, 30);
}

TEST(HelpPages, EveryTopicHasATitleAndLinksToAnother) {
    for (const HelpTopic& topic : helpTopics()) {
        const std::string name = fileNameOf(topic.path).toStdString();
        EXPECT_TRUE(topic.html.contains(QRegularExpression(QStringLiteral("<title>[^<]+</title>"))))
            << name << " has no title";
        bool linksOn = false;
        for (const QString& href : attributeValues(topic.html, QStringLiteral("href"))) {
            const QString target = resourceOf(topic.path, href);
            // Links to a place in the same topic do not count, nor do those that leave the help.
            linksOn = linksOn || (!target.isEmpty() && target != topic.path);
        }
        EXPECT_TRUE(linksOn) << name << " links to no other topic";
    }
}

TEST(HelpPages, EveryTopicCanBeReachedFromTheContents) {
    const QList<HelpTopic> topics = helpTopics();
    // A breadth-first walk along the links. A path is marked as reached when it is queued, not
    // when it is read, so topics that link to each other are queued once and the walk ends.
    QSet<QString> reached{QStringLiteral(":/help/contents.html")};
    QList<QString> waiting{QStringLiteral(":/help/contents.html")};
    while (!waiting.isEmpty()) {
        const QString path = waiting.takeFirst();
        for (const QString& href : attributeValues(htmlOf(topics, path), QStringLiteral("href"))) {
            const QString target = resourceOf(path, href);
            if (target.isEmpty() || reached.contains(target)) continue;
            reached.insert(target);
            waiting.append(target);
        }
    }
    for (const HelpTopic& topic : topics)
        EXPECT_TRUE(reached.contains(topic.path))
            << topic.path.toStdString() << " cannot be reached";
}

} // namespace
} // namespace sv::testing
