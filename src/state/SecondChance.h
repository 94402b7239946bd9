#pragma once

namespace pb {

class Scene;
class SceneObject;

// The second chance of a campaign battle as the bus and the schools see it:
// asked for when the bus dies or the centre school falls, the battle stands
// still while it is open, and a revival gives the controls back. The panel
// itself is levels/SecondChanceButton, on the panel's two buttons (the first
// child of the object tagged "Secondchance"); the bus sits below the levels,
// so it reaches the panel through this.
class SecondChance {
  public:
    enum class Subject { Bus, School };
    virtual ~SecondChance() = default;

    // The player chose to watch the advert.
    static inline bool agreedToWatchAd = false;

    // Opens the panel for the bus or the centre school when a second chance
    // can be offered now (campaign, network, none used in this battle, a
    // panel in the scene, none open); true when it did.
    static bool Offer(Scene& scene, Subject subject);
    // The panel is open: the battle stands still and nothing takes damage.
    static bool OfferOpen(Scene& scene);
    static SceneObject* Panel(Scene& scene);
    // The panel's watch button (the one whose name has no "+"), or nullptr.
    static SecondChance* watchButtonOf(Scene& scene);

    // false takes the controls away, true gives them back.
    virtual void ManageCols(bool param) = 0;
    virtual bool isRefuseButton() const = 0;

  protected:
    // The watch button takes the offer for `subject`, as the panel opens.
    virtual void takeOffer(Subject subject) = 0;
};

}  // namespace pb
