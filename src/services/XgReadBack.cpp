#include "services/XgReadBack.h"
#include "services/MidiBackend.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"

int BuildXgParamRequest(uint8_t device, uint8_t h, uint8_t m, uint8_t l, uint8_t* buffer)
{
    const uint8_t request[8] = {0xF0, 0x43, uint8_t(0x30 | (device & 0x0F)), 0x4C, h, m, l, 0xF7};
    std::copy(std::begin(request), std::end(request), buffer);
    return 8;
}

XgReply CheckXgReply(const uint8_t* bytes, size_t length, uint8_t h, uint8_t m, uint8_t l, bool typeRequest)
{
    XgReply reply;
    if (!bytes || length < 7)
        return reply;
    // The device number of the answer is not compared: any instrument counts.
    if (bytes[0] != 0xF0 || bytes[1] != 0x43 || (bytes[2] & 0xF0) != 0x10 || bytes[3] != 0x4C ||
        bytes[4] != h || bytes[5] != m || bytes[6] != l)
        return reply;
    if (typeRequest) {
        if (length == 10 && bytes[9] == 0xF7)
            reply = {xrValue, uint16_t(bytes[7] << 8 | bytes[8])};
        return reply;
    }
    if (length == 10)
        return {xrValue, uint16_t(bytes[7] * 128 + bytes[8])};
    if (length == 9)
        return {xrValue, bytes[7]};
    return {xrBadLength, 0};
}

TXgReader::TXgReader(int intervalMs)
{
    drainTimer_.setInterval(intervalMs);
    QObject::connect(&drainTimer_, &QTimer::timeout, [this] { TimerStep(); });
}

TXgReader::~TXgReader()
{
    if (MidiIn.Queue() == &rxQueue_)
        MidiIn.SetQueue(nullptr);
}

std::string TXgReader::StartErrorText(XgReadStart result)
{
    if (result == xsOutputFailed)
        return "Unable open MIDI OUT device:\n" + MidiOut.DeviceName();
    if (result == xsInputFailed)
        return "Unable open MIDI IN device:\n" + MidiIn.DeviceName();
    return {};
}

XgReadStart TXgReader::Start(uint8_t h, uint8_t m, uint8_t l, int32_t phase, int32_t itemIndex)
{
    ReadState.Reset();
    drainTimer_.stop();
    // Opens it, or opens it again when its device went away meanwhile.
    if (MidiOut.SetActive(true) != MIDI_OK)
        return xsOutputFailed;
    if (!MidiIn.SetActive(true)) {
        MidiOut.SetActive(false);
        return xsInputFailed;
    }
    MidiIn.SetQueue(&rxQueue_);
    ReadState.ItemIndex = itemIndex;
    Request(h, m, l);
    ReadState.Phase = phase;
    return xsStarted;
}

void TXgReader::Request(uint8_t h, uint8_t m, uint8_t l)
{
    ReadState.AddressH = h;
    ReadState.AddressM = m;
    ReadState.AddressL = l;
    uint8_t request[8];
    const int length = BuildXgParamRequest(uint8_t(Device), h, m, l, request);
    MidiOut.SendLong(request, length);
    ReadState.Start();
    drainTimer_.start();
}

void TXgReader::TimerStep()
{
    if (!Reading()) {
        Stop();
        return;
    }
    if (ReadState.Elapsed() < kXgReplyTimeoutMs) {
        Drain();
        return;
    }
    if (OnTimeout)
        OnTimeout();
    else
        Stop();
}

void TXgReader::Drain()
{
    // Each answer may send the next request or stop the read; the messages
    // still queued are then checked against the new address, or dropped.
    while (Reading()) {
        std::unique_ptr<MIDI_BUF_ITEM> item = rxQueue_.Pop();
        if (!item)
            return;
        if (item->IsLong())
            HandleReply(item->data.get(), item->length);
    }
}

void TXgReader::HandleReply(const uint8_t* bytes, size_t length)
{
    const XgReply reply = CheckXgReply(bytes, length, ReadState.AddressH, ReadState.AddressM, ReadState.AddressL,
                                       ReadState.ItemIndex == -1);
    if (reply.Kind == xrBadLength) {
        Stop();
        return;
    }
    if (reply.Kind == xrValue) {
        if (OnValue)
            OnValue(reply.Value);
        else
            Stop();
    }
}

void TXgReader::Stop()
{
    drainTimer_.stop();
    MidiIn.SetQueue(nullptr);
    MidiIn.SetActive(false);
    MidiOut.SetActive(false);
    rxQueue_.Clear();
    ReadState.Phase = 0;
}
