----- Recipe via Meal-Master

      Title: Guláš
   Servings: 4

    500 g  hovězí                         1/2-1 t  kmín
           -mletý
-----SECTION-----
      2 md cibule

Osmahneme.Dusíme.

-----
