#pragma once

namespace pb {

class Engine;
class Scene;

// The scene "Gallery": every sprite of the atlas with its name and pivot,
// family by family, then every layout assembled, with an animator, a clip and
// two particle samples. Left/Right (or Page Up/Down) turn the pages; the
// variable PARABUS_GALLERY_PAGE picks the first page shown (headless
// screenshots of one page).
void registerGalleryScene(Engine& engine);
void buildGallery(Scene& scene, int page);
// How many pages the gallery has with the current atlas.
int galleryPageCount(Engine& engine);

}  // namespace pb
