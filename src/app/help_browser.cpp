/*
 * Shows help topics in a text pane and builds search result pages on request. A search travels as
 * an address: searchUrl packs the query into a URL with its own scheme, and when that URL is
 * loaded, loadResource unpacks the query and has searchPage build the HTML. Since results have an
 * address like a topic, Back and Forward reach them, and the search runs again on each load.
 */
#include "help_browser.h"

#include "help_search.h"

#include <QFile>
#include <QUrlQuery>

namespace sv {

namespace {

const QString SearchScheme = QStringLiteral("help-search");

QString helpStyleSheet() {
    QFile css(QStringLiteral(":/help/help.css"));
    return css.open(QIODevice::ReadOnly) ? QString::fromUtf8(css.readAll()) : QString();
}

} // namespace

// The query is escaped before it enters the page, so a typed < or & shows as text. HelpViewer
// takes its window title from the title element.
QString HelpBrowser::searchPage(const QString& query) {
    const QList<HelpSearchHit> hits = searchHelp(query);
    QString html = QStringLiteral("<html><head><title>%1</title></head><body><h2>%1</h2>")
                       .arg(tr("Search: %1").arg(query.toHtmlEscaped()));
    if (hits.isEmpty()) {
        html += QStringLiteral("<p>%1</p><p><a href=\"qrc:/help/index.html\">%2</a> &middot; "
                               "<a href=\"qrc:/help/contents.html\">%3</a></p>")
                    .arg(tr("No topic holds all of these words. Try fewer or other words, or "
                            "look the term up in the index."),
                         tr("Index"), tr("Contents"));
    } else {
        const QString count = hits.size() == 1 ? tr("1 topic holds these words:")
                                               : tr("%1 topics hold these words:").arg(hits.size());
        html += QStringLiteral("<p>%1</p><ul>").arg(count);
        // The three-argument arg fills its places in one pass; chained calls would take a %1
        // inside a title or excerpt for a place to fill.
        for (const HelpSearchHit& hit : hits)
            html += QStringLiteral("<li><a href=\"%1\"><b>%2</b></a><br>%3</li>")
                        .arg(hit.url.toString(), hit.title.toHtmlEscaped(),
                             hit.excerpt.toHtmlEscaped());
        html += QStringLiteral("</ul>");
    }
    return html + QStringLiteral("</body></html>");
}

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(true);
    setOpenExternalLinks(false);
    setSearchPaths({QStringLiteral(":/help")});
    document()->setDefaultStyleSheet(helpStyleSheet());
}

QUrl HelpBrowser::searchUrl(const QString& query) {
    QUrl url;
    url.setScheme(SearchScheme);
    url.setPath(QStringLiteral("results"));
    QUrlQuery items;
    items.addQueryItem(QStringLiteral("q"), query);
    url.setQuery(items);
    return url;
}

// An empty name gives the folder itself, the base HelpViewer::showPage resolves relative links
// against.
QUrl HelpBrowser::pageUrl(const QString& fileName) {
    return QUrl(QStringLiteral("qrc:/help/") + fileName);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() == SearchScheme && type == QTextDocument::HtmlResource)
        return searchPage(QUrlQuery(name).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded));
    return QTextBrowser::loadResource(type, name);
}

} // namespace sv
