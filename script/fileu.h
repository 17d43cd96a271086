#pragma once
// Course-file text buffer (being written).
class TFileU {
public:
    virtual ~TFileU() = default;
};
