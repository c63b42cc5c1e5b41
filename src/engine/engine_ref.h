// A scoped reference to the engine for callers that hold none of their own.
#pragma once

#include "engine/qel.h"

// One reference to the engine for the duration of a call; empty when there is no engine. Released at
// the end of the scope.
class EngineRef {
public:
    EngineRef() : qel_(CreateEngine(QEL_VERSION)) {}
    ~EngineRef() {
        if (qel_)
            qel_->Release();
    }
    EngineRef(const EngineRef&) = delete;
    EngineRef& operator=(const EngineRef&) = delete;
    Qel* operator->() const { return qel_; }
    explicit operator bool() const { return qel_ != nullptr; }

private:
    Qel* qel_;
};
