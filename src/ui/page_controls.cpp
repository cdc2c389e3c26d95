#include "page_controls.h"

#include "page_rebuild.h"
#include "program_document.h"
#include "text/whole_number.h"

#include <QLineEdit>

#include <climits>

namespace sv {

PageRebuild* followDocument(QWidget* page, ProgramDocument& document, std::function<void()> rebuild,
                            std::function<void()> autoSelect) {
    auto* pageRebuild = new PageRebuild(page, std::move(rebuild));
    const auto request = [pageRebuild] { pageRebuild->request(); };
    QObject::connect(&document, &ProgramDocument::storeChanged, pageRebuild, request);
    QObject::connect(&document, &ProgramDocument::scopeChanged, pageRebuild, request);
    QObject::connect(&document, &ProgramDocument::selectionChanged, page,
                     [page, autoSelect](bool followUp) {
                         if (followUp && isActivePage(page)) autoSelect();
                     });
    return pageRebuild;
}

bool isActivePage(const QWidget* page) {
    // The page control hides every page but the one on show, also while the window is hidden.
    return page->isVisibleTo(page->window());
}

void onSpinTextChange(QSpinBox* spin, std::function<void()> handler) {
    // The spin box itself reports text changes only with value changes. Blocking the spin
    // box's signals (to set it silently) blocks this handler too.
    auto* edit = spin->findChild<QLineEdit*>();
    QObject::connect(edit, &QLineEdit::textChanged, spin, [spin, handler] {
        if (!spin->signalsBlocked()) handler();
    });
}

int spinValue(const QSpinBox* spin) {
    return parseWholeNumber(spin->cleanText().toStdString(), INT_MIN, INT_MAX)
        .value_or(spin->minimum());
}

QString marketDaysText(const QSpinBox* spin) {
    return spin->text() == QLatin1String("1") ? QStringLiteral("market day")
                                              : QStringLiteral("market days");
}

} // namespace sv
