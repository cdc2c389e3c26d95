#include "spin_edit.h"

#include "text/whole_number.h"

namespace sv {

std::optional<int> processSpinEdit(const QSpinBox* spin) {
    return parseWholeNumber(spin->cleanText().toStdString(), spin->minimum(), spin->maximum());
}

QSpinBox* makeSpinEdit(QWidget* parent, const char* name, int low, int high, int value) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    spin->setValue(value);
    spin->setGroupSeparatorShown(false);
    // Out-of-range text is put back to the nearer limit when the box loses the focus.
    spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    spin->setKeyboardTracking(true);
    return spin;
}

} // namespace sv
