#pragma once

#include "ui/place_control.h"

#include <QObject>
#include <QSpinBox>

#include <functional>

namespace sv {

class PageRebuild;
class ProgramDocument;

// Small pieces shared by the analysis and backtest pages: how their controls are placed
// and how the document's and the controls' changes reach a handler.

// Keeps a page's lists in step with the document: rebuild on every change of the prices or
// the scope, at once while the page is on show and else when it is shown; and autoSelect
// when a pick in the share list should be followed up while the page is the one on show.
// Returns the page's rebuild, for its other causes (its own controls) to request too.
PageRebuild* followDocument(QWidget* page, ProgramDocument& document, std::function<void()> rebuild,
                            std::function<void()> autoSelect);

// True while the page is the one its page control shows.
bool isActivePage(const QWidget* page);

// Calls the handler on every change of the spin edit's text, typed or set, including
// changes that leave its value as it was ("1" becoming "01"); not while the spin box's
// signals are blocked.
void onSpinTextChange(QSpinBox* spin, std::function<void()> handler);

// Returns the spin edit's text read as a whole number, or its minimum when the text is not
// one; a number outside the limits is returned as it is.
int spinValue(const QSpinBox* spin);

// Returns "market day" when the spin edit's text is exactly "1", else "market days".
QString marketDaysText(const QSpinBox* spin);

} // namespace sv
