#include "levels/SecondChanceButton.h"

#include "platform/physics/Collider.h"

namespace pb {

void SecondChanceButton::ManageCols(bool param) {
    for (const Ref<Collider>& ref : colsToManage)
        if (Collider* c = ref.get()) c->setEnabled(param);
}

}  // namespace pb
