#pragma once
#include <QMainWindow>

class QMdiArea;

// The game window: every lesson screen is a child window of its MDI area.
class TGameF : public QMainWindow {
    Q_OBJECT
public:
    explicit TGameF(QWidget* parent = nullptr);
    ~TGameF() override;
    QMdiArea* mdiArea() const { return mdi_; }

private:
    QMdiArea* mdi_;
};
