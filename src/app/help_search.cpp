/*
 * Searches the help by reading the HTML topics afresh for each query; no index is kept. The query
 * is cut into lower-case words, each topic is turned into plain text, and a topic missing one word
 * is dropped. The rest get a score and an excerpt and are sorted.
 */
#include "help_search.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>

namespace sv {

namespace {

// Navigation pages link to every topic: as hits they would only hide the topics themselves.
bool isNavigationPage(const QString& fileName) {
    return fileName == QLatin1String("contents.html") || fileName == QLatin1String("index.html");
}

// The characters %, £ and & count as parts of words: "P&L at 5%, Undo" gives p&l, at, 5% and undo.
// A query of other punctuation alone gives an empty list.
QStringList queryWords(const QString& query) {
    return query.toLower().split(QRegularExpression(QStringLiteral("[^\\w%£&]+")),
                                 Qt::SkipEmptyParts);
}

// With a match at 100 in a text of 500 characters, the cut runs from 40 for 180 characters and
// gets an ellipsis at both ends; a match at 30 starts at 0 and gets none in front.
QString excerptAround(const QString& text, qsizetype at, qsizetype length) {
    constexpr qsizetype Before = 60;
    constexpr qsizetype Width = 180;
    const qsizetype start = std::max<qsizetype>(0, at - Before);
    QString excerpt = text.mid(start, std::max(Width, length + Before)).simplified();
    if (start > 0) excerpt.prepend(QStringLiteral("\u2026"));
    if (start + Width < text.size()) excerpt.append(QStringLiteral("\u2026"));
    return excerpt;
}

} // namespace

QString topicPlainText(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

QString topicTitle(const QString& html) {
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = title.match(html);
    return match.hasMatch() ? topicPlainText(match.captured(1)).simplified() : QString();
}

QList<HelpSearchHit> searchHelp(const QString& query) {
    const QStringList words = queryWords(query);
    QList<HelpSearchHit> hits;
    // Without words the loop below would reject nothing, and every topic would be a hit.
    if (words.isEmpty()) return hits;
    QDirIterator topics(QStringLiteral(":/help"), {QStringLiteral("*.html")}, QDir::Files);
    while (topics.hasNext()) {
        const QString path = topics.next();
        if (isNavigationPage(topics.fileName())) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString html = QString::fromUtf8(file.readAll());
        const QString title = topicTitle(html);
        const QString text = topicPlainText(html);
        const QString lowerText = text.toLower();
        const QString lowerTitle = title.toLower();
        HelpSearchHit hit{QUrl(QStringLiteral("qrc") + path), title, {}, 0};
        bool all = true;
        for (const QString& word : words) {
            const qsizetype inText = lowerText.count(word);
            if (inText == 0) {
                all = false;
                break;
            }
            // Words match as substrings, so "price" also counts in "prices". Three occurrences in
            // the text and one in the title score 3 + 10 = 13.
            hit.score += int(inText) + 10 * int(lowerTitle.count(word));
        }
        if (!all) continue;
        hit.excerpt = excerptAround(text, lowerText.indexOf(words.front()), words.front().size());
        hits.append(hit);
    }
    // Equal scores fall back to the title, so their order does not hang on the order of the
    // directory listing.
    std::sort(hits.begin(), hits.end(), [](const HelpSearchHit& a, const HelpSearchHit& b) {
        return a.score != b.score ? a.score > b.score : a.title < b.title;
    });
    return hits;
}

} // namespace sv
