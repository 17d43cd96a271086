#pragma once
#include <QApplication>

// The application object: the one place where an input/output or conversion
// failure thrown inside an event handler is caught, shown and the action
// abandoned, so no exception ever crosses Qt's event dispatch.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
