#pragma once
#include <QApplication>
#include <QString>
#include <functional>

// The application object: the one place where an input/output or conversion
// failure thrown inside an event handler is caught, shown and the action
// abandoned, so no exception ever crosses Qt's event dispatch.
class TApplication : public QApplication {
public:
    // `errorCaption` gives the caption of the error messages it shows: the
    // program's title as the run's session has it.
    TApplication(int& argc, char** argv, std::function<QString()> errorCaption);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::function<QString()> errorCaption_;
};
