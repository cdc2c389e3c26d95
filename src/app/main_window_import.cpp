// "Import Price Files…" of the Help button's menu: the investor's own price files into the
// folder's market, and the prices file written from it when the market is new.
#include "main_window.h"

#include "update/ui/local_server.h"
#include "update/ui/proxy_settings.h"

namespace sv {

void MainWindow::setImportPickers(ImportPickers pickers) {
    importPickers_ = std::move(pickers);
}

void MainWindow::importPriceFiles() {
    // A new market replaces the prices file: unsaved changes are saved first, or kept by
    // not importing.
    if (!hasLocalMarket(paths_.dataFolder) && !mayClose()) return;
    ImportDialog dialog(QString::fromStdString(paths_.dataFolder.string()), paths_.toolFolder,
                        importPickers_, this);
    dialog.exec();
    // A server already running serves the market as it was: the next update starts it anew.
    if (localServer_) localServer_->stop();
    if (dialog.pricesWritten() && !document_->loadAtStart())
        prompts_.showError(this,
                           "The required stockvane prices file is damaged or cannot be found.");
}

} // namespace sv
