/*
 * Shows the start-up window, centred on the primary screen, with the splash picture one pixel in
 * from its edges and two captions over it. Timer1 starts in the constructor and Timer2 only
 * through enable_closing_timer; each fires once, first running show_main and then closing the
 * window. While the window is shown, the busy pointer is held. An application-wide event filter
 * closes the splash as soon as any modal window appears. Closing or destroying the window removes
 * the filter and releases the pointer.
 */
#include "ui/splash.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "common/twips.h"
#include "common/version.h"
#include "ui/widgets/artwork.h"

namespace rv617 {

namespace {

constexpr int kTwips = kTwipsPerPixel;

QRect twips(int left, int top, int width, int height) {
    // Each value is divided on its own with integer division, so remainders are dropped and the
    // right edge is not rounded separately from the left.
    return QRect(left / kTwips, top / kTwips, width / kTwips, height / kTwips);
}

class SplashPicture : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        draw_splash_picture(p, rect());
    }
};

QLabel* caption(QWidget* parent, const char* name, const char* text, const QFont& font,
                const QRect& at, const QColor& colour) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(name);
    l->setFont(font);
    l->setGeometry(at);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

}  // namespace

frmSplash::frmSplash(std::function<void()> show_main, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      show_main_(std::move(show_main)) {
    setObjectName("frmSplash");
    setWindowTitle("RV617T");
    // The design size in twips is converted with the same truncating division as twips().
    const QSize client(5475 / kTwips, 3195 / kTwips);
    setFixedSize(client);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(client.width() / 2, client.height() / 2));
    setStyleSheet("frmSplash { background: rgb(10, 36, 58); }");
    // Without this attribute a plain QWidget ignores the background set by the style sheet above.
    setAttribute(Qt::WA_StyledBackground);

    // The picture one pixel in from every edge.
    auto* picture = new SplashPicture(this);
    picture->setObjectName("BackgroundPicture");
    picture->setGeometry(1, 1, client.width() - 2, client.height() - 2);

    QFont product("Verdana", 1);
    product.setPointSizeF(19.5);
    product.setBold(true);
    caption(this, "lblProductName", "RV617T Programmer", product, twips(465, 960, 4530, 480),
            Qt::white);
    QFont platform("Arial", 1);
    platform.setPointSizeF(10.5);
    platform.setBold(true);
    caption(this, "lblPlatformAndVersion", "for Win 95/98/Me/NT/2000/XP Version " RV617_VERSION, platform,
            twips(585, 1650, 4305, 240), QColor(226, 236, 244));

    Timer1.setObjectName("Timer1");
    Timer1.setInterval(kTimer1Ms);
    Timer2.setObjectName("Timer2");
    Timer2.setInterval(kTimer2Ms);
    // Each timer stops itself on its first timeout, so show_main runs only once and the close
    // happens only once.
    connect(&Timer1, &QTimer::timeout, this, [this] {
        Timer1.stop();
        if (show_main_) show_main_();
    });
    connect(&Timer2, &QTimer::timeout, this, [this] {
        Timer2.stop();
        close();
    });
    Timer1.start();
    // A message box of the start-up (no board, a refused default table) must not open under the
    // splash window, which stays on top, nor under the busy pointer: the splash gives way to it.
    qApp->installEventFilter(this);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* e) {
    // The splash's own show is excluded, and a splash that is already closed does nothing. Only
    // top-level modal windows close it; child widgets and modeless windows pass through.
    if (e->type() == QEvent::Show && watched != this && isVisible()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isWindow() && w->isModal()) close();
    }
    return QWidget::eventFilter(watched, e);
}

frmSplash::~frmSplash() {
    qApp->removeEventFilter(this);
    // Releases the pointer if the window is destroyed without ever being closed; busy() ignores a
    // second release.
    busy(false);
}

void frmSplash::busy(bool on) {
    // The guard keeps override-cursor pushes and restores paired: at most one push is outstanding.
    if (on == busy_) return;
    busy_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void frmSplash::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    busy(true);
}

void frmSplash::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    qApp->removeEventFilter(this);
    Timer2.stop();
    busy(false);
}

}  // namespace rv617
