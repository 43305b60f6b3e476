# Build settings of the dashboard's links (donation pages, contact; the web site
# is FEROVINE_WEBSITE of the top-level CMakeLists.txt),
# written into a generated header for home/homepagestate.cpp.
set(FEROVINE_PAYPAL_ACCOUNT "dons@ferovine.fr" CACHE STRING
  "Receiving account of the PayPal donation page")
set(FEROVINE_KOFI_PAGE "https://ko-fi.com/ferovine" CACHE STRING
  "The maker's page on Ko-fi")
set(FEROVINE_CONTACT_EMAIL "contact@ferovine.fr" CACHE STRING
  "Contact address shown in the welcome dialog")
configure_file(${CMAKE_CURRENT_LIST_DIR}/homepage_links.h.in
  ${CMAKE_CURRENT_BINARY_DIR}/generated/homepage_links.h @ONLY)
target_include_directories(ferovine_ui PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
