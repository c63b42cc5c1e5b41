// A scoped reference to the engine: the one way callers outside the engine reach it.
#pragma once

#include "engine/qel.h"

// Returns the running engine with one more reference, or null when no engine runs (none is built) or the
// version word is wrong.
Qel* ReferRunningEngine(int version);

// One reference to the engine, given back when the holder ends or lets it go; empty when there is no
// engine. The plain form builds the engine when none runs yet (as the shell's first reference does);
// `RunningOnly()` refers only to an engine that already runs, for callers that must not build one;
// `Empty()` holds nothing until a reference is moved into it.
class EngineRef {
public:
    EngineRef() : qel_(CreateEngine(QEL_VERSION)) {}
    static EngineRef RunningOnly() { return EngineRef(ReferRunningEngine(QEL_VERSION)); }
    static EngineRef Empty() { return EngineRef(nullptr); }
    ~EngineRef() { Reset(); }
    EngineRef(const EngineRef&) = delete;
    EngineRef& operator=(const EngineRef&) = delete;
    EngineRef(EngineRef&& other) noexcept : qel_(other.qel_) { other.qel_ = nullptr; }
    EngineRef& operator=(EngineRef&& other) noexcept {
        if (this != &other) {
            Reset();
            qel_ = other.qel_;
            other.qel_ = nullptr;
        }
        return *this;
    }
    // Gives the reference back now; the holder is empty afterwards.
    void Reset() {
        if (qel_)
            qel_->Release();
        qel_ = nullptr;
    }
    Qel* operator->() const { return qel_; }
    // The engine for calls that take it as an argument; valid while this reference is held.
    Qel* Get() const { return qel_; }
    explicit operator bool() const { return qel_ != nullptr; }

private:
    explicit EngineRef(Qel* qel) : qel_(qel) {}
    Qel* qel_;
};
