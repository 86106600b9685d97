#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Varnel::Analytics {

/// One parameter value of an analytics event.
using AnalyticValue = std::variant<std::int64_t, double, bool, std::string>;
/// An event's parameters, in the order they were added.
using AnalyticData = std::vector<std::pair<std::string, AnalyticValue>>;

/// Where analytics events go. Failures are not reported to the caller.
class IAnalyticService {
public:
    virtual ~IAnalyticService() = default;
    /// `eventData` none: an event without parameters.
    virtual void LogEvent(const std::string& eventName, const std::optional<AnalyticData>& eventData) = 0;
};

} // namespace Varnel::Analytics
