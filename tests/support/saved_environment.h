#pragma once
// Environment variables a test changes, put back when it ends: to the value
// each had, or unset where it was not set.
#include <QByteArray>
#include <QtGlobal>
#include <initializer_list>
#include <vector>

namespace vxtest {

class SavedEnvironment {
public:
    explicit SavedEnvironment(std::initializer_list<const char*> names) {
        for (const char* n : names) saved_.push_back({n, qgetenv(n), qEnvironmentVariableIsSet(n)});
    }
    ~SavedEnvironment() {
        for (const Saved& s : saved_) {
            if (s.set) qputenv(s.name, s.value);
            else qunsetenv(s.name);
        }
    }
    SavedEnvironment(const SavedEnvironment&) = delete;
    SavedEnvironment& operator=(const SavedEnvironment&) = delete;

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> saved_;
};

}  // namespace vxtest
