/*
 * Builds the modal alert-length dialog. open_alert_dialog reads the stored personal length and
 * each mail drop's alert once, and the lists are created already selected on those values. Each
 * list then hands the operator's later picks to set_personal_alert or set_mail_alert and emits
 * alerts_changed. The label columns of the two frames get a common width so that all the lists
 * line up, and OK only closes the dialog.
 */
#include "ui/dialogs/form6_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editors/alerts.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/choice.h"

namespace rv617 {
namespace {

// "Mail Drop 2 " keeps the trailing blank it has always had.
const char* const kMailLabels[kMailDrops] = {"Mail Drop 1", "Mail Drop 2 ", "Mail Drop 3",
                                             "Mail Drop 4", "Mail Drop 5"};

// Works for item tables of any fixed size; the list is filled and selected before any handler is
// attached, so the opening index triggers nothing here.
template <std::size_t N>
QComboBox* make_list(QWidget* parent, const QString& name, const std::array<const char*, N>& items,
                     int index, const QString& what) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    for (const char* item : items) list->addItem(item);
    list->setCurrentIndex(index);
    list->setAccessibleName(what);
    return list;
}

}  // namespace

Form6::Form6(PagerImage& image, QWidget* parent) : QDialog(parent), image_(image) {
    setObjectName("Form6");
    install_accessibility();
    setWindowTitle("Personal and Mail Alert Control");
    setModal(true);

    // The change handling of the opening selections runs here, once; the lists then only show
    // them, and the handlers below serve the operator's picks.
    const AlertDialogView view = open_alert_dialog(image_);

    auto* personalFrame = new QGroupBox("Personal and Group Alert Length", this);
    personalFrame->setObjectName("fraPersonal");
    auto* personalGrid = new QGridLayout(personalFrame);
    auto* personalLabel = new QLabel("Personal Alert Length", personalFrame);
    QComboBox* personal = make_list(personalFrame, "cboPersonal", kPersonalItems, view.personal,
                                    "Personal Alert Length");
    personalLabel->setBuddy(personal);
    personalGrid->addWidget(personalLabel, 0, 0);
    personalGrid->addWidget(personal, 0, 1);
    // The picked index is stored as the personal length, and the signal lets the main window
    // update its read-outs.
    on_choice(personal, this, [this](int i) {
        set_personal_alert(image_, i);
        emit alerts_changed();
    });

    auto* mailFrame = new QGroupBox("Mail Drop Alert Length", this);
    mailFrame->setObjectName("fraMail");
    auto* mailGrid = new QGridLayout(mailFrame);
    for (int d = 0; d < kMailDrops; ++d) {
        auto* label = new QLabel(kMailLabels[d], mailFrame);
        QComboBox* list =
            make_list(mailFrame, QString("cboMailAler_%1").arg(d), kMailAlertItems,
                      view.mail[static_cast<std::size_t>(d)], QString(kMailLabels[d]).trimmed());
        label->setBuddy(list);
        mailGrid->addWidget(label, d, 0);
        mailGrid->addWidget(list, d, 1);
        // d is captured by value so that each list writes its own mail drop.
        on_choice(list, this, [this, d](int i) {
            set_mail_alert(image_, d, i);
            emit alerts_changed();
        });
    }
    // The lists of both frames line up in one column.
    int labels = personalLabel->sizeHint().width();
    for (int d = 0; d < kMailDrops; ++d)
        labels = std::max(labels, mailGrid->itemAtPosition(d, 0)->widget()->sizeHint().width());
    // Giving both grids the same minimum puts their list columns at the same horizontal start.
    personalGrid->setColumnMinimumWidth(0, labels);
    mailGrid->setColumnMinimumWidth(0, labels);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(personalFrame);
    outer->addWidget(mailFrame);
    auto* buttons = new QHBoxLayout;
    // The stretches on both sides centre the OK button.
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    outer->addLayout(buttons);
}

}  // namespace rv617
