#include "shell/window_data.h"

#include "shell/host_services.h"

void ORB_CALL CreateDataHook(std::uint32_t kindTag, std::uint32_t typeTag, DataCell** cellSlot) {
    // Windows of other plug-ins' types carry no data of ours.
    if (kindTag != WindowKindTag || typeTag != DisplayTypeTag)
        return;
    DataCell* cell = AcquireDataCell(referenceNumber);
    *cellSlot = cell;
    cell[0] = new WindowData{0};
}

void ORB_CALL DestroyDataHook(DataCell* cell) {
    // The word is left as it is: the host discards the cell with the window.
    delete cell[0];
}
