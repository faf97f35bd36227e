/*
 * Builds the serial-device list in three passes. First, each reported device becomes a row with
 * the COM number whose table entry equals its path, or 0. Second, overridden entries whose path
 * exists but was not reported are added as rows, with the override variable's name as their
 * description. Last, every row gets its label and the rows are sorted.
 */
#include "device/DeviceList.h"

#include <algorithm>

namespace qrt {

std::vector<DeviceListRow> BuildDeviceListRows(const std::vector<SerialDeviceInfo>& devices,
                                               const PortTable& table,
                                               const std::function<bool(const std::string&)>& pathExists) {
    std::vector<DeviceListRow> rows;
    for (const auto& device : devices)
        rows.push_back({device, table.ComNumberFor(device.Path), {}});

    for (int com = PortTable::kFirstCom; com <= PortTable::kLastCom; ++com) {
        if (!table.IsOverridden(com))
            continue;
        const std::string path = table.PathFor(com);
        const bool listed =
            std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.Device.Path == path; });
        // A path the system already reported is skipped, so no device appears twice. Without a
        // pathExists check, no unreported entry is added at all.
        if (!listed && pathExists && pathExists(path))
            rows.push_back({{path, PortTable::OverrideVariable(com), {}, {}}, com, {}});
    }

    for (auto& row : rows)
        row.ComText = row.Com > 0 ? "COM " + std::to_string(row.Com) : "-";
    std::stable_sort(rows.begin(), rows.end(), [](const DeviceListRow& a, const DeviceListRow& b) {
        // A row without a COM number sorts as 17, after COM16. For example, "COM 5" comes before
        // "COM 12", which comes before "-". Equal keys fall back to the path.
        const int ka = a.Com > 0 ? a.Com : PortTable::kLastCom + 1;
        const int kb = b.Com > 0 ? b.Com : PortTable::kLastCom + 1;
        if (ka != kb)
            return ka < kb;
        return a.Device.Path < b.Device.Path;
    });
    return rows;
}

} // namespace qrt
