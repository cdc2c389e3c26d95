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

void PortfolioPage::createPopupMenu() {
    PopupMenu2_ = new QMenu(this);
    PopupMenu2_->setObjectName(QStringLiteral("PopupMenu2"));
    const auto add = [this](const QString& text, const QKeySequence& keys, void (PortfolioPage::*slot)()) {
        QAction* action = PopupMenu2_->addAction(text, this, slot);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grdPortfolio_->addAction(action);
    };
    add(QStringLiteral("Print..."), QKeySequence(Qt::CTRL | Qt::Key_P), &PortfolioPage::Print1Click);
    add(tr("Print Preview..."), {}, &PortfolioPage::PrintPreviewClick);
    add(tr("Export as PDF..."), {}, &PortfolioPage::ExportPdfClick);
    add(QStringLiteral("Export..."), QKeySequence(Qt::CTRL | Qt::Key_E), &PortfolioPage::Export1Click);
    grdPortfolio_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdPortfolio_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu2_->popup(grdPortfolio_->viewport()->mapToGlobal(at));
    });
}

QString PortfolioPage::printTitle() const {
    return portfolioJobTitle(lstPortfolio_->currentText(), QDate::currentDate());
}

void PortfolioPage::Print1Click() {
    if (QPrinterInfo::defaultPrinter().isNull() && QPrinterInfo::availablePrinters().isEmpty()) {
        prompts_.showMessage(this, tr("There is no printer on this system. Use Print Preview or "
                                      "Export as PDF from the same menu instead."));
        return;
    }
    // The printout's positions are the printer's own device units.
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printPortfolio(printer, grid(), printTitle());
}

void PortfolioPage::PrintPreviewClick() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { printPortfolio(*target, grid(), printTitle()); });
    preview.exec();
}

void PortfolioPage::ExportPdfClick() {
    const QString path = prompts_.askSaveFile(this, tr("Export Portfolio as PDF"),
                                              lstPortfolio_->currentText(), tr("PDF (*.pdf)"),
                                              QStringLiteral("pdf"));
    if (path.isEmpty()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    if (!printPortfolio(printer, grid(), printTitle()))
        prompts_.showError(this, tr("Could not write the PDF file %1.").arg(path));
}

void PortfolioPage::Export1Click() {
    const QString path = prompts_.askSaveFile(this, QStringLiteral("Export Portfolio"),
                                              lstPortfolio_->currentText(),
                                              QStringLiteral("csv (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty()) return;
    const std::vector<unsigned char> bytes = portfolioExportBytes(grid());
    // The file is replaced whole or not at all.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.commit())
        prompts_.showError(this, QStringLiteral("Could not save portfolio. Please check that the "
                                                "target file is not already open."));
}

} // namespace sv
