// A list choice as the operator means it: the handler runs when the selection changes (also from
// code) and when the operator picks the entry that is already shown, which Qt reports only as
// "activated". An operator's pick that changed the selection runs the handler once, not twice.
#pragma once

#include <QComboBox>
#include <functional>

namespace rv617 {

void on_choice(QComboBox* list, QObject* context, std::function<void(int)> handler);

}  // namespace rv617
