#pragma once

#include <QImage>
#include <QString>

class QLineEdit;
class QWidget;

namespace sv {
class MainWindow;
class ShareList;
} // namespace sv

namespace sv::screenshots {

// Sets the real window into each state a help topic pictures and saves the pictures, named
// as the topics name them, into one folder.
class WindowShots {
  public:
    explicit WindowShots(QString folder) : folder_(std::move(folder)) {}

    // The window on the Stockvane folder, updated first from the server when one is given.
    // Returns false when a picture the topics need could not be taken.
    bool window(const QString& home, const QString& server);
    // The help window on its first page.
    bool helpWindow();
    // The first-start greeting, and the import dialog's report on the folder of price files.
    bool start(const QString& priceFiles);

  private:
    void save(const QImage& picture, const char* name);
    void update(MainWindow& form);
    void overview(MainWindow& form);
    std::string averagesAndGraph(MainWindow& form);
    void otherPages(MainWindow& form);
    void serverSettings(MainWindow& form);
    void backtest(MainWindow& form, const std::string& share);
    void research(MainWindow& form);
    void firstStart();
    void importReport(const QString& priceFiles);

    QString folder_;
    bool ok_ = true;
};

// Clicks the item of the list in the given row, as the user would; false when there is none.
bool clickItem(ShareList* list, int row);
// Types the text over the whole text of the field, as the user would.
void typeInto(QLineEdit* edit, const QString& text);
// Returns the part of the window's picture that the rectangle (window coordinates) covers.
QImage grabArea(QWidget* window, const QRect& area);
// Lets the window handle what is pending, paints included.
void settle();

} // namespace sv::screenshots
