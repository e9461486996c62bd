# Every fuzzer, one call each: the only list. CMakeLists.txt reads it for the bounded runs as
# tests, clang/CMakeLists.txt for the programs (built with clang apart from the g++ build).
#
# morvelina_fuzzer(<name> TEST <test> SOURCE <files in tests/fuzz>... SEEDS <seeds>
#                  [DICT <file in tests/fuzz>] [MAX_LEN <bytes>] [QT <Qt modules>] [PKG <pkg-config targets>]
#                  FILES <sources under src/>...)
# makes the program <name>_fuzzer and the test <test>. The seeds are only read: the reader's
# fixtures (tests/fixtures/<seeds>, tests/fixtures/exchange/<seeds>) and the folder
# tests/fuzz/corpus-<seeds> of inputs the fixtures lack.

morvelina_fuzzer(rtf_reader TEST RtfReaderFuzz SOURCE RtfReaderFuzzer.cpp FaultTextForFuzzer.cpp SEEDS rtf
  DICT rtf.dict MAX_LEN 65536 QT Gui
  FILES rtf/RtfReader.cpp rtf/RtfControlWords.cpp rtf/RtfWriter.cpp rtf/RtfCodePage.cpp rtf/RichText.cpp
        rtf/RtfParserText.cpp core/SafeFile.cpp core/TextEncoding.cpp)

# The exchange readers.
morvelina_fuzzer(delimited_text TEST DelimitedTextFuzz SOURCE DelimitedTextFuzzer.cpp SEEDS delimited
  FILES formats/DelimitedText.cpp formats/PoleImportu.cpp core/TextEncoding.cpp)
morvelina_fuzzer(tagged_text TEST TaggedTextFuzz SOURCE TaggedTextFuzzer.cpp SEEDS tagged
  FILES formats/TaggedText.cpp formats/PoleImportu.cpp core/TextUtils.cpp core/Region.cpp core/TextEncoding.cpp)
morvelina_fuzzer(web_recipe TEST WebRecipeFuzz SOURCE WebRecipeFuzzer.cpp SEEDS web PKG LIBXML2
  FILES formats/WebRecipe.cpp formats/WebRecipeLines.cpp formats/WebPageLines.cpp formats/SchemaRecipe.cpp
        formats/SchemaJsonLd.cpp formats/HtmlText.cpp)
morvelina_fuzzer(meal_master TEST MealMasterFuzz SOURCE MealMasterFuzzer.cpp SEEDS mealmaster
  FILES formats/MealMasterFile.cpp formats/MealMasterReader.cpp formats/MealMasterCharacterSets.cpp
        formats/MealMasterUnits.cpp formats/MealMasterWriter.cpp
        formats/PoleImportu.cpp core/TextEncoding.cpp)

# The XML recipe files of other cookbooks.
set(_xml_recipe_files formats/RecipeXml.cpp formats/RecipeXmlSource.cpp formats/RecipeFileLimits.cpp
    formats/MealMasterReader.cpp formats/MealMasterCharacterSets.cpp formats/MealMasterUnits.cpp
    formats/PoleImportu.cpp formats/SchemaRecipe.cpp formats/SchemaJsonLd.cpp formats/HtmlText.cpp
    core/TextEncoding.cpp)
morvelina_fuzzer(master_cook TEST MasterCookFuzz SOURCE MasterCookFuzzer.cpp SEEDS mastercook DICT xml-recipes.dict
  PKG LIBXML2 FILES formats/MasterCookReader.cpp ${_xml_recipe_files})
morvelina_fuzzer(recipe_ml TEST RecipeMlFuzz SOURCE RecipeMlFuzzer.cpp SEEDS recipeml DICT xml-recipes.dict
  PKG LIBXML2 FILES formats/RecipeMlReader.cpp ${_xml_recipe_files})
morvelina_fuzzer(gourmet TEST GourmetFuzz SOURCE GourmetFuzzer.cpp SEEDS gourmet DICT xml-recipes.dict
  PKG LIBXML2 FILES formats/GourmetReader.cpp ${_xml_recipe_files})

# The other cookbooks' archives and JSON files.
set(_recipe_archive_files formats/RecipeArchives.cpp formats/RecipeFileLimits.cpp archives/ZipEntryNames.cpp
    formats/SchemaFileReader.cpp formats/SchemaRecipe.cpp formats/SchemaJsonLd.cpp formats/HtmlText.cpp
    core/TextEncoding.cpp)
morvelina_fuzzer(paprika TEST PaprikaFuzz SOURCE PaprikaFuzzer.cpp SEEDS paprika PKG LIBXML2 LIBZIP ZLIB
  FILES formats/PaprikaReader.cpp ${_recipe_archive_files})
morvelina_fuzzer(schema_file TEST SchemaFileFuzz SOURCE SchemaFileFuzzer.cpp SEEDS schema PKG LIBXML2 LIBZIP ZLIB
  FILES formats/SchemaWriter.cpp ${_recipe_archive_files})
