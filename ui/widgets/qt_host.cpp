#include "ui/widgets/qt_host.h"

#include <QApplication>
#include <QMessageBox>

#include "ui/widgets/focus_order.h"

namespace rv617 {

Answer QtHost::show(const Message& message) {
    // The control the operator was on has the focus again once the box is answered.
    const FocusReturn back;
    QMessageBox box(parent_ ? parent_ : QApplication::activeWindow());
    box.setWindowTitle(QString::fromStdString(message.title));
    box.setText(QString::fromStdString(message.text));
    // The reason from the layer below (which device, which error) folds out under "Show Details".
    if (!message.detail.empty()) box.setDetailedText(QString::fromStdString(message.detail));
    switch (message.icon) {
        case Icon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
    }
    if (message.buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
}

void QtHost::yield_once() {
    QCoreApplication::processEvents();
}

}  // namespace rv617
