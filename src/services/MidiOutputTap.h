#pragma once
// A MIDI backend that passes everything to another and hands every output
// it opens to a wrapper of the caller's, through which tests and benchmarks
// watch what the program sends on a real MIDI system.
#include "services/MidiBackend.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class MidiOutputTap : public MidiBackend {
public:
    using Wrap = std::function<std::unique_ptr<MidiOutputConnection>(std::unique_ptr<MidiOutputConnection>)>;

    MidiOutputTap(std::unique_ptr<MidiBackend> inner, Wrap wrap) : inner_(std::move(inner)), wrap_(std::move(wrap)) {}

    std::vector<std::string> InputNames() override { return inner_->InputNames(); }
    std::vector<std::string> OutputNames() override { return inner_->OutputNames(); }
    std::unique_ptr<MidiInputConnection> OpenInput(int device, MidiInputEvents events, int& result) override
    {
        return inner_->OpenInput(device, std::move(events), result);
    }
    std::unique_ptr<MidiOutputConnection> OpenOutput(int device, int& result) override
    {
        auto output = inner_->OpenOutput(device, result);
        return output ? wrap_(std::move(output)) : nullptr;
    }
    std::string LastError() const override { return inner_->LastError(); }

private:
    std::unique_ptr<MidiBackend> inner_;
    Wrap wrap_;
};
