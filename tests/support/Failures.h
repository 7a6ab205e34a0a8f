#pragma once

#include "core/Messages.h"
#include "launch/LaunchOptions.h"

#include <QString>
#include <optional>

// Why result failed, in English as the player reads it; empty when it succeeded.
inline QString FailureText(const Result<>& result) {
    return result.Succeeded() ? QString() : ReasonText(result.Why(), QStringLiteral("int"));
}

// What the player is told in English when SaveLaunchOptions gives result; empty when nothing.
inline QString FullScreenText(const Result<>& result) {
    return result.Succeeded() ? QString()
                              : FullScreenRefusalText(result.Why(), QStringLiteral("int"));
}

// Why result failed; nothing when it succeeded.
inline std::optional<Reason> FailureReason(const Result<>& result) {
    return result.Succeeded() ? std::nullopt : std::optional<Reason>(result.Why().reason);
}
