/*
 * Makes the label for the chart's title and fills it with the text built from a chart subject.
 */
#include "graph_title_label.h"

#include "chart/graph_title.h"
#include "chart_help_topics.h"
#include "ui/help_topic.h"
#include "ui/qt_text.h"

#include <QLabel>

namespace sv {

QLabel* makeGraphTitleLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("graphTitleLabel"));
    label->setAlignment(Qt::AlignCenter);
    // Left to itself a QLabel guesses the format, and a name resembling markup would be shown as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setPixelSize(16);
    bold.setBold(true);
    label->setFont(bold);
    label->setToolTip(QStringLiteral(
        "Name of the selected share, its price change on the day, and its last closing price"));
    setHelpTopic(label, GraphTitleTopic);
    return label;
}

void showGraphTitle(QLabel* label, const ChartSubject& subject) {
    // The title is Windows-1252 text, so it is converted before Qt shows it.
    label->setText(fromCp1252(graphTitle(subject)));
}

} // namespace sv
