#pragma once

#include <QString>

// What an action that can fail gives back: done, or failed with the reason in words the player
// can be shown. It cannot be dropped unread.
class [[nodiscard]] Result {
  public:
    static Result Done() { return Result(); }
    static Result Failed(QString reason) { return Result(std::move(reason)); }

    bool Succeeded() const { return !failed_; }
    const QString& Reason() const { return reason_; } // empty when done

  private:
    Result() = default;
    explicit Result(QString reason) : failed_(true), reason_(std::move(reason)) {}

    bool failed_ = false;
    QString reason_;
};
