/*
 * Makes the MDI area the window's centre and registers the window in shared state.
 */
#include "app/game.h"

#include <QMdiArea>

#include "app/state.h"

TGameF::TGameF(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setCentralWidget(mdi_);
    vx::state().GameF = this;
}

TGameF::~TGameF() = default;

bool TGameF::FormKeyDown(QKeyEvent*) { return false; }
