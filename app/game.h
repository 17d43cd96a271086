#pragma once
#include <QMainWindow>

class QKeyEvent;
class QMdiArea;

// The game window: every lesson screen is a child window of its MDI area.
class TGameF : public QMainWindow {
    Q_OBJECT
public:
    explicit TGameF(QWidget* parent = nullptr);
    ~TGameF() override;
    QMdiArea* mdiArea() const { return mdi_; }
    // The game window owns the lesson's keyboard commands; every lesson
    // window hands each key press here first. True when it was handled.
    bool FormKeyDown(QKeyEvent* event);

private:
    QMdiArea* mdi_;
};
