#pragma once

class QWidget;

namespace sv {

// Lets a link clicked in a pop-up topic shown over the control open its topic in the help
// window of the control's program (the first HelpViewer up its windows). Safe to call for a
// control more than once.
void openPopupLinksInHelp(QWidget* control);

} // namespace sv
