#pragma once

#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "progression/UpgradeParameter.h"

namespace pb {

class BusController;
class UiImage;

// A value bar of the upgrade page: what the open bus's parameter comes to at
// its level, from the bus's own base value, as a share of the most any bus
// can have.
class StatsOfParameters : public Component {
  public:
    using Parameters = UpgradeParameter::Parameters;
    // Scene data.
    Parameters parameter = Parameters::HEALTH;
    Ref<UiImage> fillSprite;
    float MAXVALUE = 1, INCREASEVALUE = 0;

    float InitialValueParam = 0;
    std::string NameParam;
    float currentValue = 0;

    void onFrame() override;
    // The value at the stored level of NameParam, as a share of MAXVALUE.
    float share() const;

  private:
    BusController* busOf(int index);
    // The bus templates looked at, built once each out of sight.
    std::map<std::string, ObjectRef> built_;
    ObjectRef shelf_;
};

}  // namespace pb
