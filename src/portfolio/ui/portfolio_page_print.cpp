// The grid's pop-up menu: printing the portfolio, previewing it, writing it as PDF, and
// exporting it as comma-separated text.
#include "portfolio_page.h"

#include "portfolio/portfolio_export.h"
#include "portfolio_chooser.h"
#include "portfolio_printing.h"
#include "portfolio_view.h"
#include "short_date_form.h"
#include "ui/user_prompts.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace sv {

// Each entry belongs to the menu and to the grid view. A shortcut with the widget-and-children
// context works only while the focus is in a widget holding the action, so adding it to
// portfolioView_ makes Ctrl+P and Ctrl+E work with the menu closed. An empty key sequence leaves
// an entry without a shortcut.
void PortfolioPage::createPrintMenu() {
    printMenu_ = new QMenu(this);
    printMenu_->setObjectName(QStringLiteral("printMenu"));
    const auto add = [this](const QString& text, const QKeySequence& keys,
                            void (PortfolioPage::*slot)()) {
        QAction* action = printMenu_->addAction(text, this, slot);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        portfolioView_->addAction(action);
    };
    add(QStringLiteral("Print..."), QKeySequence(Qt::CTRL | Qt::Key_P),
        &PortfolioPage::onPrintClicked);
    add(tr("Print Preview..."), {}, &PortfolioPage::previewPrint);
    add(tr("Export as PDF..."), {}, &PortfolioPage::exportPdf);
    add(QStringLiteral("Export..."), QKeySequence(Qt::CTRL | Qt::Key_E),
        &PortfolioPage::exportPortfolio);
    portfolioView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(portfolioView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The view is a scroll area, so the point arrives in viewport coordinates. Mapping it from
        // the view itself would shift the menu by the size of the headers.
        printMenu_->popup(portfolioView_->viewport()->mapToGlobal(at));
    });
}

QString PortfolioPage::printTitle() const {
    return portfolioJobTitle(portfolioChooser_->currentText(), QDate::currentDate());
}

void PortfolioPage::onPrintClicked() {
    if (QPrinterInfo::defaultPrinter().isNull() && QPrinterInfo::availablePrinters().isEmpty()) {
        prompts_.showMessage(this, tr("There is no printer on this system. Use Print Preview or "
                                      "Export as PDF from the same menu instead."));
        return;
    }
    // The printout's positions are the printer's own device units.
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printPortfolio(printer, grid(), printTitle());
}

void PortfolioPage::previewPrint() {
    QPrinter printer(QPrinter::HighResolution);
    // The dialog keeps a pointer to the printer, so the printer is declared first and destroyed
    // last. paintRequested can come more than once, for instance after a page setup change, and
    // each time the pages are laid out afresh for the printer it passes.
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { printPortfolio(*target, grid(), printTitle()); });
    preview.exec();
}

void PortfolioPage::exportPdf() {
    const QString path =
        prompts_.askSaveFile(this, tr("Export Portfolio as PDF"), portfolioChooser_->currentText(),
                             tr("PDF (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty()) return;
    QPrinter printer(QPrinter::HighResolution);
    // With the format set explicitly, the output is PDF even if the path lacks the .pdf suffix.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // False means that the painter could not begin on the file or could not end properly, so one
    // message covers both.
    if (!printPortfolio(printer, grid(), printTitle()))
        prompts_.showError(this, tr("Could not write the PDF file %1.").arg(path));
}

void PortfolioPage::exportPortfolio() {
    const QString path = prompts_.askSaveFile(this, QStringLiteral("Export Portfolio"),
                                              portfolioChooser_->currentText(),
                                              QStringLiteral("csv (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty()) return;
    const std::vector<unsigned char> bytes = portfolioExportBytes(grid());
    // The file is replaced whole or not at all.
    QSaveFile file(path);
    // The tests run in order and stop at the first failure. A short write counts as a failure, and
    // without a successful commit() QSaveFile drops its temporary file, leaving an existing target
    // as it was. Text mode is not set, so the bytes go out without line-end translation.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit())
        prompts_.showError(this, QStringLiteral("Could not save portfolio. Please check that the "
                                                "target file is not already open."));
}

} // namespace sv
