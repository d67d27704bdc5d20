// The events the device server sends this process, and the one table that
// says which handler takes each. The connection is given the table when it is
// made and hands every event to it, on whichever thread reads the socket at
// the time (see DeviceConnection).
#pragma once

#include "protocol/protocol.h"
#include "user/device_connection.h"

#include <vector>

namespace ce {

// The handler of every event the protocol lists.
const DeviceEventTable& DeviceEvents();

// input.cpp: messages from other processes, and the pen and keys.
void OnPosted(const cedev::PostedMessageEvent& event);
// Keeps the transfer among `fds`, if one came (sets it to -1).
void OnIncomingSend(const cedev::IncomingSendEvent& event, std::vector<int>& fds);
void OnSendResult(const cedev::SendResultEvent& event);
void OnPen(const cedev::PenEvent& event);
void OnKey(const cedev::KeyEvent& event);

// device_events.cpp and processes.cpp: the device as a whole.
void OnIdleQuery(const cedev::IdleQueryEvent& event);
void OnRotation(const cedev::RotationEvent& event);
void OnProcessExit(const cedev::ProcessExitEvent& event);

}  // namespace ce
