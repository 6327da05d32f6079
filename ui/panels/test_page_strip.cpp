/*
 * Builds the "Send 8648A" strip's three controls under the window's background and, on a click,
 * runs the test pages once with the values the controls and the station's image hold at that
 * moment. The window's shared command_running flag guards each run. send raises the flag and
 * disables the button, then runs through the provider if one was set or else through the station's
 * own sender, and finally lowers both again. request bundles the image, the GPIB text and the
 * capcode choice into one TestPageRequest.
 */
#include "ui/panels/test_page_strip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "instrument/gpib_address.h"
#include "station/station.h"
#include "ui/widgets/design_layout.h"

namespace rv617 {

TestPageStrip::TestPageStrip(QWidget* root, Station& station, bool& command_running,
                             QObject* parent)
    : QObject(parent), root_(root), station_(station), command_running_(command_running) {
    auto* label = make_placed<QLabel>(root, "Label4", QString("GPIB Addr"));
    txtGPIB_ = make_placed<QLineEdit>(root, "txtGPIB", QString::number(kDefaultGpibAddress));
    txtGPIB_->setMaxLength(3);
    QFont courier("Courier New");
    courier.setStyleHint(QFont::TypeWriter);
    txtGPIB_->setFont(courier);
    txtGPIB_->setAccessibleName("GPIB Addr");
    label->setBuddy(txtGPIB_);
    Command1_ = make_placed<QPushButton>(root, "Command1", QString("Send 8648A"));
    Command1_->setAccessibleName("Send 8648A");
    coNum_ = make_placed<QComboBox>(root, "coNum");
    // Index 0 is "1" and index 1 is "All"; request passes the current index on as it stands.
    coNum_->addItems({"1", "All"});
    coNum_->setCurrentIndex(0);
    coNum_->setAccessibleName("Capcodes to page");
    coNum_->setToolTip("1: the first capcode; All: every enabled capcode");
    connect(Command1_, &QPushButton::clicked, this, &TestPageStrip::send);
}

TestPageRequest TestPageStrip::request() const {
    // The image holds what the editors show: every accepted entry is stored at once.
    return page_request(station_.image(), txtGPIB_->text().toStdString(), coNum_->currentIndex());
}

void TestPageStrip::send() {
    // One command at a time: a click that arrives while a run or a Pager command yields does
    // nothing.
    if (command_running_) return;
    command_running_ = true;
    Command1_->setEnabled(false);
    if (provider_)
        run_test_pages(request(), provider_, station_.host(), station_.clock());
    else
        station_.send_test_pages(request());
    Command1_->setEnabled(true);
    command_running_ = false;
}

}  // namespace rv617
