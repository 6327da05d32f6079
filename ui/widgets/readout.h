// Read-outs: value labels that screen readers announce with their caption and current value
// ("R: 1801"), kept current whenever the value changes.
#pragma once

#include <QLabel>
#include <QString>

namespace rv617 {

inline void set_readout(QLabel* label, const QString& caption, const QString& value) {
    label->setText(value);
    label->setAccessibleName(caption + " " + value);
}

}  // namespace rv617
