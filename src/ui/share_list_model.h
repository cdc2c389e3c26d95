#pragma once

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace sv {

// The rows of a share list as a scan gives them: each row's text and the name slot of its
// share, both Windows-1252 bytes. A refill replaces them all at once (one reset, not an
// insertion per row), and a text becomes a QString only when the view asks for it, so a
// refill costs the moves of two vectors whatever the rows' number.
class ShareListModel final : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces the rows. With no texts, each row shows its name slot.
    void setRows(std::vector<std::string> texts, std::vector<std::string> nameSlots);

    int count() const { return static_cast<int>(slots_.size()); }
    const std::string& text(int row) const;
    const std::string& slot(int row) const { return slots_[static_cast<size_t>(row)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    std::vector<std::string> texts_; // empty when the texts are the slots
    std::vector<std::string> slots_;
};

} // namespace sv
